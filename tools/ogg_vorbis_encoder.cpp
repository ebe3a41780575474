// The libvorbis encoding loop: headers first, then the samples a block at a time, each finished
// page appended to the file.
#include "ogg_vorbis_encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int STREAM_SERIAL = 0x504c4159;
constexpr int BLOCK_FRAMES = 1024;

void append_page(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// Everything the library holds for one file, released in reverse order of set-up.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool analysing = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (analysing) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    void start(std::string& out) {
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, STREAM_SERIAL);
        analysing = true;
        ogg_packet id, comments, codebooks;
        vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
        ogg_stream_packetin(&stream, &id);
        ogg_stream_packetin(&stream, &comments);
        ogg_stream_packetin(&stream, &codebooks);
        // The audio starts on a page of its own, as decoders expect.
        ogg_page page;
        while (ogg_stream_flush(&stream, &page) != 0) append_page(out, page);
    }

    // Takes what the analysis has ready; after the last samples, that is the end of the stream.
    void drain(std::string& out) {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream, &page) != 0) append_page(out, page);
            }
        }
    }
};

}  // namespace

std::string OggVorbisEncoder::encode(const std::vector<float>& samples, int sample_rate, float quality) {
    Encoder enc;
    if (vorbis_encode_init_vbr(&enc.info, 1, sample_rate, quality) != 0) {
        std::fprintf(stderr, "make_placeholder_world: the Vorbis encoder refuses %d Hz at quality %.2f\n",
                     sample_rate, static_cast<double>(quality));
        return {};
    }
    vorbis_comment_add_tag(&enc.comment, "TITLE", "placeholder");
    std::string out;
    enc.start(out);
    for (size_t at = 0; at < samples.size(); at += BLOCK_FRAMES) {
        const size_t n = std::min<size_t>(BLOCK_FRAMES, samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
        vorbis_analysis_wrote(&enc.dsp, static_cast<int>(n));
        enc.drain(out);
    }
    vorbis_analysis_wrote(&enc.dsp, 0);
    enc.drain(out);
    return out;
}
