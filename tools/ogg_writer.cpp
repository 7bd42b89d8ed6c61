/*
 * Encodes interleaved 16-bit stereo samples as an Ogg Vorbis file. Samples go to the encoder in
 * chunks; the blocks it hands back become packets, the packets are gathered into Ogg pages, and
 * the pages are written to disk. The three header packets must go first, and the loop runs until
 * the page marked as the stream's last has come out.
 */
#include "tools/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "tools/synth.h"

namespace sound {
namespace {

constexpr float kQuality = 0.3f;  // about 110 kbit/s: clean enough for square waves
constexpr int kChunk = 4096;

bool WritePage(FILE* file, const ogg_page& page) {
  return std::fwrite(page.header, 1, page.header_len, file) == static_cast<size_t>(page.header_len) &&
         std::fwrite(page.body, 1, page.body_len, file) == static_cast<size_t>(page.body_len);
}

}  // namespace

void WriteOgg(const std::string& path, const std::vector<int16_t>& interleaved, int serial) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 2, kRate, kQuality) != 0) {
    std::fclose(file);
    throw std::runtime_error("libvorbisenc refused the settings for " + path);
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  // After a failed write `ok` stays false and further pages are skipped, but encoding runs on to
  // its end so that the cleanup below is reached before the throw.
  bool ok = true;
  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  // Flushing forces the headers out now, so that the audio begins on a fresh page, as the Vorbis
  // format requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) ok = ok && WritePage(file, page);

  const size_t frames = interleaved.size() / 2;
  size_t done = 0;
  bool ended = false;
  while (!ended) {
    if (done < frames) {
      // 10000 frames go in as 4096, 4096 and 1808; the next pass then signals the end. Empty input
      // signals it at once.
      const int count = static_cast<int>(std::min<size_t>(kChunk, frames - done));
      float** buffer = vorbis_analysis_buffer(&dsp, count);
      for (int i = 0; i < count; ++i) {
        buffer[0][i] = interleaved[2 * (done + i)] / 32768.0f;
        buffer[1][i] = interleaved[2 * (done + i) + 1] / 32768.0f;
      }
      vorbis_analysis_wrote(&dsp, count);
      done += count;
    } else {
      vorbis_analysis_wrote(&dsp, 0);  // the end: the last page carries the exact length
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      // No packet is taken here, since the bitrate calls below deliver them.
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          ok = ok && WritePage(file, page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  // Closing flushes buffered data, so a full disk may show only here.
  if (std::fclose(file) != 0) ok = false;
  if (!ok) throw std::runtime_error("cannot write " + path);
}

}  // namespace sound
