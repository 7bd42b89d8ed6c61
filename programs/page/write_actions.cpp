// write_actions FILE: writes the page's actions.js, its copy of the kit's tables of actions and window
// keys (kit/web/page_actions.h). The page's build runs it under node, as it is built for WebAssembly too.
#include <cstdio>
#include <string>

#include "kit/web/page_actions.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_actions FILE\n");
    return 2;
  }
  const std::string script = kit::PageActionsScript();
  std::FILE* file = std::fopen(argv[1], "wb");
  if (!file) {
    std::fprintf(stderr, "write_actions: cannot write %s\n", argv[1]);
    return 1;
  }
  const bool written = std::fwrite(script.data(), 1, script.size(), file) == script.size();
  if (std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "write_actions: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
