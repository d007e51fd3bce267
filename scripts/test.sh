#!/usr/bin/env bash
# Builds everything and runs the whole test suite. With CI=true it also holds the house habits
# (format, no warnings, clang-tidy) and runs the suite under the sanitizers and the fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
ci=false
[ "${CI:-}" = true ] && ci=true

configure=()
if $ci; then
  # The sources stay in the house format; checked first, as it takes a second.
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
  # A warning in our code fails the build.
  configure+=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
fi

build=${KV3_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" "${configure[@]}"
cmake --build "$build" --parallel "$(nproc)"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300

if $ci; then
  # The checks of .clang-tidy over our own sources, from that build's compile commands.
  run-clang-tidy -p "$build" -quiet -j "$(nproc)" \
    "^$(pwd)/(app|bench|fuzz|link|panel|platform|protocol|tests|tools)/.*\.cpp$"
  # The whole suite again under AddressSanitizer (with its leak checker) and
  # UndefinedBehaviorSanitizer, built with clang: GCC 12 miscompiles some subscripts under
  # -fsanitize=undefined.
  sanitize="$build-sanitize"
  cmake -S . -B "$sanitize" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
    -DKV3_SANITIZE=ON -DKV3_BUILD_BENCHMARKS=OFF "${configure[@]}"
  cmake --build "$sanitize" --parallel "$(nproc)"
  ctest --test-dir "$sanitize" --output-on-failure --parallel "$(nproc)" --timeout 300
  # The receive path under the fuzzer for a minute.
  fuzz="$build-fuzz"
  cmake -S . -B "$fuzz" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
    -DKV3_FUZZ=ON -DKV3_FUZZ_SECONDS=60 -DKV3_BUILD_BENCHMARKS=OFF "${configure[@]}"
  cmake --build "$fuzz" --parallel "$(nproc)" --target kv3_receive_path_fuzzer
  ctest --test-dir "$fuzz" --output-on-failure -R '^fuzz_receive_path$'
fi
