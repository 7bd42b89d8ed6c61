// Writes a long Ogg Vorbis file (a slow chord, 44.1 kHz stereo) for the start-up and growth benchmarks.
//
//   make_long_music FILE SECONDS
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_long_music FILE SECONDS\n");
    return 2;
  }
  const long frames = std::atol(argv[2]) * 44100L;
  FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  vorbis_info vi;
  vorbis_info_init(&vi);
  vorbis_encode_init_vbr(&vi, 2, 44100, 0.0f);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 7);
  ogg_packet h1, h2, h3;
  vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  ogg_stream_packetin(&os, &h3);
  ogg_page page;
  auto write = [&] {
    std::fwrite(page.header, 1, page.header_len, out);
    std::fwrite(page.body, 1, page.body_len, out);
  };
  while (ogg_stream_flush(&os, &page)) write();
  long done = 0;
  bool eos = false;
  while (!eos) {
    const int chunk = static_cast<int>(std::min(4096L, frames - done));
    if (chunk > 0) {
      float** b = vorbis_analysis_buffer(&vd, chunk);
      for (int i = 0; i < chunk; ++i) {
        const double t = static_cast<double>(done + i) / 44100.0;
        const float v =
            static_cast<float>(0.2 * std::sin(2 * M_PI * 220 * t) + 0.1 * std::sin(2 * M_PI * 277 * t));
        b[0][i] = v;
        b[1][i] = v;
      }
      vorbis_analysis_wrote(&vd, chunk);
      done += chunk;
    } else {
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet p;
      while (vorbis_bitrate_flushpacket(&vd, &p)) {
        ogg_stream_packetin(&os, &p);
        while (ogg_stream_pageout(&os, &page)) {
          write();
          eos = eos || ogg_page_eos(&page);
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::fclose(out) == 0 ? 0 : 1;
}
