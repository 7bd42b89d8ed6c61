/*
 * Turns samples pulled from a callback into an Ogg Vorbis stream pushed to another callback.
 * EncodeOgg does the work: it sends the header pages, then feeds the encoder chunk by chunk and
 * passes on pages as they fill, until the closing page is out or the sink fails. EncodeOggFile and
 * EncodeOggBytes only supply a sink, one writing to a file and the other appending to a vector.
 */
#include "tools/asset_maker/ogg_encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace sound {
namespace {

constexpr int kChunk = 4096;

}  // namespace

bool EncodeOgg(int64_t frames, const OggSettings& settings, const SampleSource& source, const PageSink& sink,
               std::string* error) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, settings.channels, settings.rate, settings.quality) != 0) {
    // Nothing but `info` has been set up yet, so it alone is cleared.
    vorbis_info_clear(&info);
    if (error) *error = "libvorbisenc refused the settings";
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, settings.serial);

  bool ok = true;
  // A page goes out as two sink calls, header then body. After the first failure `ok` stays false
  // and the sink is not called again.
  auto put = [&](const ogg_page& page) {
    ok = ok && sink(page.header, page.header_len) && sink(page.body, page.body_len);
  };
  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  // Flushing forces the three header packets out at once, so the audio begins on a fresh page, as
  // Vorbis in Ogg requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) put(page);

  int64_t done = 0;
  bool ended = false;
  while (!ended && ok) {
    if (done < frames) {
      // For 10000 frames the counts are 4096, 4096 and 1808; the next round then signals the end.
      const int count = static_cast<int>(std::min<int64_t>(kChunk, frames - done));
      source(done, count, vorbis_analysis_buffer(&dsp, count));
      vorbis_analysis_wrote(&dsp, count);
      done += count;
    } else {
      vorbis_analysis_wrote(&dsp, 0);  // the end: the last page carries the exact length
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          put(page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
  }
  // Torn down in reverse order of setup, as the later states refer to the earlier ones.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  if (!ok && error) *error = "cannot write the encoded sound";
  return ok;
}

bool EncodeOggFile(const std::string& path, int64_t frames, const OggSettings& settings,
                   const SampleSource& source, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  const bool encoded = EncodeOgg(
      frames, settings, source,
      [file](const unsigned char* data, long size) {
        return std::fwrite(data, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
      },
      error);
  // fclose writes out what is still buffered, so its failure counts as a failed write too.
  const bool closed = std::fclose(file) == 0;
  if (!encoded && error) *error = "cannot write " + path + ": " + *error;
  if (encoded && !closed && error) *error = "cannot write " + path;
  return encoded && closed;
}

// No error is passed on: refused settings give an empty vector.
std::vector<uint8_t> EncodeOggBytes(int64_t frames, const OggSettings& settings, const SampleSource& source) {
  std::vector<uint8_t> bytes;
  EncodeOgg(
      frames, settings, source,
      [&bytes](const unsigned char* data, long size) {
        bytes.insert(bytes.end(), data, data + size);
        return true;
      },
      nullptr);
  return bytes;
}

}  // namespace sound
