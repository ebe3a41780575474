// File access below the content root.
#include "platform/core/content_files.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <mutex>

#include "platform/core/json.h"

namespace {

// Maps relative paths onto one process-wide root and reads files below it. resolve refuses an
// unsafe path with an empty string, which exists and read_text take as failure; read_json builds
// on those two. The root is set up on first use and guarded by a mutex.
std::mutex& root_mutex() {
    static std::mutex m;
    return m;
}

std::string& root_storage() {
    static std::string root = [] {
        // A variable that is set but empty counts as unset.
        const char* env = std::getenv("CLIENT_CONTENT_ROOT");
        return std::string(env && *env ? env : ".");
    }();
    return root;
}

}  // namespace

void ContentFiles::set_root(std::string root) {
    std::lock_guard<std::mutex> lock(root_mutex());
    root_storage() = root.empty() ? "." : std::move(root);
}

// Returns a copy made under the lock, so a later set_root cannot change it in the caller's hands.
std::string ContentFiles::root() {
    std::lock_guard<std::mutex> lock(root_mutex());
    return root_storage();
}

bool ContentFiles::is_safe_relative(std::string_view rel) {
    if (rel.empty() || rel.front() == '/') return false;
    if (rel.find('\\') != std::string_view::npos || rel.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string_view::npos) end = rel.size();
        // Compares whole components: "a/../b" is refused while "a..b" passes.
        if (rel.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string ContentFiles::resolve(std::string_view rel) {
    if (!is_safe_relative(rel)) return "";
    std::string path = root();
    if (!path.empty() && path.back() != '/') path += '/';
    path += rel;
    return path;
}

bool ContentFiles::exists(std::string_view rel) {
    const std::string path = resolve(rel);
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> ContentFiles::read_text(std::string_view rel, size_t max_bytes) {
    const std::string path = resolve(rel);
    if (path.empty()) return std::nullopt;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (static_cast<size_t>(st.st_size) > max_bytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data(static_cast<size_t>(st.st_size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    // The file may have shrunk since stat; cutting to the bytes read leaves no NUL padding at the
    // end.
    data.resize(static_cast<size_t>(in.gcount()));
    return data;
}

ContentFiles::JsonFile ContentFiles::read_json(std::string_view rel) {
    JsonFile out;
    if (!exists(rel)) return out;
    const auto text = read_text(rel);
    // From here on the file is known to exist, so a failed read, or a file above the default size
    // limit, is not reported as missing. An unsafe path has already returned as MISSING.
    out.status = JsonStatus::UNREADABLE;
    if (!text) return out;
    auto parsed = Json::parse(*text, &out.error);
    if (!parsed) {
        out.status = JsonStatus::MALFORMED;
        return out;
    }
    out.status = JsonStatus::OK;
    out.value = std::move(*parsed);
    return out;
}
