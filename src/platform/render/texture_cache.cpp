// The texture cache: one table under a mutex, since workers hand decoded images into it.
#include "platform/render/texture_cache.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/content_files.h"
#include "platform/core/log.h"
#include "platform/core/worker_pool.h"
#include "platform/render/image.h"

namespace {

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};

struct Entry {
    std::shared_ptr<Texture> texture;  // null while pending or when absent
    bool absent = false;
    bool pending = false;
    bool started = false;  // a worker began the decode
    bool decoded = false;  // a worker finished; `image` holds the result
    WorkerPool::TaskId task = 0;
    Image image;
};

std::mutex g_mutex;
std::unordered_map<std::string, Entry, StringHash, std::equal_to<>> g_entries;
std::shared_ptr<Texture> g_placeholder;
uint64_t g_epoch = 0;  // bumped by clear(), so late worker results are dropped
// Paths whose decode finished since the last poll, so a poll costs what arrived rather than
// what is cached. An entry here may already be finished by a `find`; poll skips it then.
std::vector<std::string> g_ready;

Image placeholder_image() {
    Image img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            img.set_pixel(x, y, ((x / 8 + y / 8) % 2) ? Color(1, 0, 1, 1) : Color(0, 0, 0, 1));
    return img;
}

// Turns a decoded image into the entry's texture; logs a missing or broken file once.
void finish(const std::string& path, Entry& e, Image image) {
    e.pending = false;
    e.decoded = false;
    if (image.is_empty()) {
        e.absent = true;
        // A file that is there but does not decode is a different fault for whoever fixes it.
        log_error("TextureCache", str_format(ContentFiles::exists(path) ? "Texture could not be read: %s"
                                                                        : "Texture not found: %s",
                                             path.c_str()));
        return;
    }
    e.texture = Texture::from_image(image, path);
    if (!e.texture) e.absent = true;
}

}  // namespace

std::shared_ptr<Texture> TextureCache::placeholder() {
    std::lock_guard lock(g_mutex);
    if (!g_placeholder) {
        g_placeholder = Texture::from_image(placeholder_image(), "<placeholder>");
        g_placeholder->mark_placeholder();
    }
    return g_placeholder;
}

std::shared_ptr<Texture> TextureCache::find(std::string_view rel_path) {
    std::unique_lock lock(g_mutex);
    auto it = g_entries.find(rel_path);
    if (it != g_entries.end()) {
        Entry& e = it->second;
        if (e.texture || e.absent) return e.texture;
        if (e.pending && e.started) {
            const auto task = e.task;
            lock.unlock();
            WorkerPool::global().wait_for_task_completion(task);
            lock.lock();
            it = g_entries.find(rel_path);
            if (it == g_entries.end()) return nullptr;
            Entry& done = it->second;
            if (done.decoded) finish(it->first, done, std::move(done.image));
            return done.texture;
        }
        // A decode still queued is taken over here: waiting for it could wait for ever when
        // every worker is busy (or is this caller, preparing a zone).
        if (e.pending) e.pending = false;
    }
    lock.unlock();
    Image image = Image::load(rel_path);
    lock.lock();
    auto [slot, inserted] = g_entries.try_emplace(std::string(rel_path));
    if (!inserted && (slot->second.texture || slot->second.absent)) return slot->second.texture;
    finish(slot->first, slot->second, std::move(image));
    return slot->second.texture;
}

std::shared_ptr<Texture> TextureCache::get(std::string_view rel_path) {
    auto t = find(rel_path);
    return t ? t : placeholder();
}

bool TextureCache::exists(std::string_view rel_path) {
    return find(rel_path) != nullptr;
}

void TextureCache::request(std::string_view rel_path) {
    std::lock_guard lock(g_mutex);
    auto [it, inserted] = g_entries.try_emplace(std::string(rel_path));
    if (!inserted) return;
    Entry& e = it->second;
    e.pending = true;
    const std::string path = it->first;
    const uint64_t epoch = g_epoch;
    e.task = WorkerPool::global().add_task([path, epoch] {
        {
            // A `find` that got here first has taken the decode over.
            std::lock_guard starting(g_mutex);
            if (epoch != g_epoch) return;
            auto found = g_entries.find(path);
            if (found == g_entries.end() || !found->second.pending) return;
            found->second.started = true;
        }
        Image image = Image::load(path);
        std::lock_guard inner(g_mutex);
        if (epoch != g_epoch) return;
        auto found = g_entries.find(path);
        if (found == g_entries.end() || !found->second.pending) return;
        found->second.image = std::move(image);
        found->second.decoded = true;
        g_ready.push_back(path);
    });
}

int TextureCache::poll() {
    std::lock_guard lock(g_mutex);
    int ready = 0;
    for (const std::string& path : g_ready) {
        auto it = g_entries.find(path);
        if (it == g_entries.end() || !it->second.pending || !it->second.decoded) continue;
        finish(it->first, it->second, std::move(it->second.image));
        ++ready;
    }
    g_ready.clear();
    return ready;
}

std::shared_ptr<Texture> TextureCache::add(std::string_view name, const Image& image) {
    auto tex = Texture::from_image(image, std::string(name));
    if (!tex) return nullptr;
    std::lock_guard lock(g_mutex);
    Entry& e = g_entries[std::string(name)];
    e = Entry{};
    e.texture = tex;
    return tex;
}

std::shared_ptr<Texture> TextureCache::generated(std::string_view name, const std::function<Image()>& make) {
    {
        std::lock_guard lock(g_mutex);
        auto it = g_entries.find(name);
        if (it != g_entries.end() && it->second.texture) return it->second.texture;
    }
    return add(name, make());
}

bool TextureCache::release_unused(std::string_view rel_path) {
    std::lock_guard lock(g_mutex);
    auto it = g_entries.find(rel_path);
    if (it == g_entries.end() || !it->second.texture || it->second.texture.use_count() > 1) return false;
    g_entries.erase(it);
    return true;
}

void TextureCache::clear() {
    std::lock_guard lock(g_mutex);
    g_entries.clear();
    g_ready.clear();
    g_placeholder.reset();
    ++g_epoch;
}

size_t TextureCache::size() {
    std::lock_guard lock(g_mutex);
    return g_entries.size();
}
