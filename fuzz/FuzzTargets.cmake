# The fuzz targets: each NAME has NAME.cpp (defining LLVMFuzzerTestOneInput)
# and a seed corpus in corpus/NAME/. fuzz/run.sh runs every target that has a
# corpus directory.
set(BYTROW_FUZZ_TARGETS
  FileLinesFuzzer
  SourceTextFuzzer
  LiteralRowsFuzzer
  ByteImageFuzzer
)
# What a target links besides bytrow_conversions.

set(BYTROW_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})

# Adds one CTest test per target that replays its seed corpus through the
# target's checks with an ordinary compiler (no libFuzzer needed).
function(bytrow_add_fuzz_replay_tests)
  foreach(name IN LISTS BYTROW_FUZZ_TARGETS)
    add_executable(${name}Replay ${BYTROW_FUZZ_DIR}/${name}.cpp ${BYTROW_FUZZ_DIR}/ReplayMain.cpp)
    target_link_libraries(${name}Replay PRIVATE bytrow_conversions ${BYTROW_FUZZ_LIBRARIES_${name}})
    add_test(NAME FuzzCorpus.${name} COMMAND ${name}Replay ${BYTROW_FUZZ_DIR}/corpus/${name})
  endforeach()
endfunction()
