// TurboJPEG compression; alpha is dropped.
#include "platform/render/jpeg_encoder.h"

#include <turbojpeg.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/image.h"

// Packs the pixels into a JPEG held in a TurboJPEG buffer, then copies that into the returned
// array, so the caller never owns library memory.
PackedByteArray JpegEncoder::encode(const Image& image, int quality) {
    PackedByteArray out;
    if (image.is_empty()) return out;
    tjhandle h = tjInitCompress();
    if (!h) {
        log_error("JpegEncoder", "Couldn't start the JPEG encoder.");
        return out;
    }
    // Starting from null lets TurboJPEG allocate the output itself, which is why tjFree must
    // release it.
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    // The pitch assumes tightly packed rows: 100 pixels wide means 400 bytes.
    const int rc =
        tjCompress2(h, image.data().data(), image.get_width(), image.get_width() * 4, image.get_height(),
                    TJPF_RGBA, &buf, &size, TJSAMP_420, std::clamp(quality, 1, 100), TJFLAG_ACCURATEDCT);
    if (rc == 0 && buf) {
        out.assign(buf, buf + size);
    } else {
        // The message is read through the handle, so this must precede tjDestroy.
        log_error("JpegEncoder", str_format("JPEG encoding failed: %s", tjGetErrorStr2(h)));
    }
    if (buf) tjFree(buf);
    tjDestroy(h);
    return out;
}
