// The list program's entry point.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("tav 2.0");
      return 0;
    }
  }
  std::puts("usage: tav [LIST] [/M]");
  return 0;
}
