# Sourced by the fuzz scripts: exits 77 (a skip for ctest) where clang or its libFuzzer runtime
# is missing.
if ! command -v clang++ >/dev/null; then
  echo "skipped: clang++ is missing (Debian packages clang, libclang-rt-14-dev)"
  exit 77
fi
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char *, unsigned long) { return 0; }' |
  clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
  echo "skipped: clang's libFuzzer runtime is missing (Debian package libclang-rt-14-dev)"
  exit 77
fi
