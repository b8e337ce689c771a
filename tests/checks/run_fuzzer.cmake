# Runs the fuzz target FUZZER for SECONDS seconds, starting from the inputs in SEEDS when that
# folder exists. What it finds meanwhile goes to a folder of its own under WORK, never to the seeds;
# an input that crashes it is kept there too, and fails the run.
cmake_minimum_required(VERSION 3.25)
get_filename_component(name ${FUZZER} NAME)
set(corpus ${WORK}/${name}/corpus)
file(REMOVE_RECURSE ${corpus})
file(MAKE_DIRECTORY ${corpus})
set(inputs ${corpus})
if(IS_DIRECTORY ${SEEDS})
  list(APPEND inputs ${SEEDS})
endif()
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=30 -print_final_stats=1
                        -artifact_prefix=${WORK}/${name}/ ${inputs}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${name} failed (${failed}); the input that did it is in ${WORK}/${name}/")
endif()
