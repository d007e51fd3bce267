# Sanitizer and fuzzing builds. Included before any target is made, so that every library,
# tool and test is built and linked the same way: a sanitizer report from one object compiled
# without the flags would be lost, and mixing the two breaks ASan's container checks.
#
#   KV3_SANITIZE  AddressSanitizer (with its leak checker) and UndefinedBehaviorSanitizer;
#                 any report ends the process with an error.
#   KV3_FUZZ      the same, plus libFuzzer's coverage feedback in every library, for fuzz/.
#                 clang only.

set(KV3_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)

if(KV3_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(WARNING "KV3_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++-14): no fuzzer is built")
endif()

if(KV3_SANITIZE OR KV3_FUZZ)
  add_compile_options(${KV3_SANITIZER_FLAGS})
  add_link_options(${KV3_SANITIZER_FLAGS})
endif()

# Optimised: the inputs a minute reaches count for more than stepping through the code, and the
# sanitizers' checks are put in before the optimiser runs.
if(KV3_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-fsanitize=fuzzer-no-link -O2)
endif()
