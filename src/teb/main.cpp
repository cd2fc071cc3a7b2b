// The designer's entry point.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("teb 2.0");
      return 0;
    }
  }
  std::puts("usage: teb [/M]");
  return 0;
}
