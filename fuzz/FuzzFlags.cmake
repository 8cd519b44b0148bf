# The fuzz build (TUMBRA_FUZZ, with clang): everything is compiled with
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage, so
# the readers and all they call are watched. Undefined behaviour stops the
# run like a crash; only misaligned access may be let pass, by the
# suppressions scripts/fuzz hands the run (fuzz/ubsan.supp).
option(TUMBRA_FUZZ "Build the fuzz targets as libFuzzer programs (clang)" OFF)
if(TUMBRA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TUMBRA_FUZZ needs clang (CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all
                      -fsanitize-recover=alignment -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()
