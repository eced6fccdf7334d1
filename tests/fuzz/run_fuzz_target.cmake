# Runs one fuzz target for a bounded number of inputs (or time) from its
# committed corpus and a fixed seed, as a test: any finding (a crash, a sanitizer report, a broken property, a leak,
# an input that takes too long) fails it.
#
#   cmake -D fuzzer=PATH -D corpus=DIR -D dictionary=FILE -D work=DIR -D runs=N -D seconds=N -P run_fuzz_target.cmake
#
# libFuzzer adds the new inputs it finds to the first corpus directory it is
# given: that is a fresh one under `work`, so that the committed corpus is
# only read. The input of a finding is written to `work` too, and its path
# printed, to be run again as `PATH-OF-FUZZER PATH-OF-INPUT`.
foreach(name fuzzer corpus dictionary work runs seconds)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "run_fuzz_target.cmake needs -D ${name}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/new-inputs)
execute_process(
  COMMAND ${fuzzer}
    -seed=1
    -runs=${runs}
    -max_total_time=${seconds}
    -timeout=10
    -print_final_stats=1
    -dict=${dictionary}
    -artifact_prefix=${work}/
    ${work}/new-inputs ${corpus}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(GLOB findings ${work}/crash-* ${work}/leak-* ${work}/timeout-* ${work}/oom-*)
  list(JOIN findings " " inputs)
  message(FATAL_ERROR "The fuzzer ended with status ${status}: a finding (above). "
    "Run its input again with: ${fuzzer} ${inputs}")
endif()
