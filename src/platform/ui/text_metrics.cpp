// The process-wide metrics; interface code runs on the main thread only.
#include "platform/ui/text_metrics.h"

#include "platform/ui/font_text_metrics.h"

namespace {
std::shared_ptr<const TextMetrics>& installed() {
    static std::shared_ptr<const TextMetrics> m;
    return m;
}
}  // namespace

const TextMetrics& TextMetrics::get() {
    static const FontTextMetrics fonts;
    const auto& m = installed();
    return m ? *m : fonts;
}

void TextMetrics::set(std::shared_ptr<const TextMetrics> metrics) {
    installed() = std::move(metrics);
}
