# Runs the fuzz target FUZZER for SECONDS seconds, starting from the inputs in SEEDS, the folder
# make_fuzz_seeds writes for it: a target without one fails rather than start from nothing. What
# it finds meanwhile goes to a folder of its own under WORK, never to the seeds; an input that
# crashes it is kept there too, and fails the run.
cmake_minimum_required(VERSION 3.25)
get_filename_component(name ${FUZZER} NAME)
set(corpus ${WORK}/${name}/corpus)
file(REMOVE_RECURSE ${corpus})
file(MAKE_DIRECTORY ${corpus})
file(GLOB seeds ${SEEDS}/*)
if(NOT seeds)
  message(FATAL_ERROR "${name} has no seeds in ${SEEDS}: make_fuzz_seeds writes them into a "
                      "folder named after each target")
endif()
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=30 -print_final_stats=1
                        -artifact_prefix=${WORK}/${name}/ ${corpus} ${SEEDS}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${name} failed (${failed}); the input that did it is in ${WORK}/${name}/")
endif()
