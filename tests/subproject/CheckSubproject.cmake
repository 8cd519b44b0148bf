# Configures the outer project in BINARY, builds one small test program of the
# tree inside it and runs it: cheap, yet it proves the include roots, the
# generated bundle paths and the test registration work from inside another tree.
foreach(variable SOURCE BINARY)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "CheckSubproject.cmake needs -D${variable}=...")
  endif()
endforeach()

execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}/tests/subproject" -B "${BINARY}" -G Ninja
          -DCMAKE_BUILD_TYPE=Release -DTUMBRA_SOURCE_DIR=${SOURCE} -DTUMBRA_TSAN=OFF
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the outer project does not configure")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BINARY}" --target dsp_framework_tests
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "a test program of the tree does not build inside the outer project")
endif()

execute_process(COMMAND "${BINARY}/tumbra/tests/dsp/framework/dsp_framework_tests" --gtest_brief=1
                RESULT_VARIABLE passed)
if(NOT passed EQUAL 0)
  message(FATAL_ERROR "the test program fails inside the outer project")
endif()
