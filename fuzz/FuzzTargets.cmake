# The fuzz targets: each NAME has NAME.cpp (defining LLVMFuzzerTestOneInput)
# and a seed corpus in corpus/NAME/. fuzz/run.sh runs every target that has a
# corpus directory.
set(BYTROW_FUZZ_TARGETS
  FileLinesFuzzer
  SourceTextFuzzer
  LiteralRowsFuzzer
  ByteImageFuzzer
  TextModelFuzzer
)
# What a target links besides bytrow_conversions, and what it builds besides
# its own source.
set(BYTROW_FUZZ_LIBRARIES_TextModelFuzzer bytrow_textmodel)
# The plain row splitter the model's rows are checked against, as the tests
# do (the test support library itself needs GoogleTest).
set(BYTROW_FUZZ_SOURCES_TextModelFuzzer ${PROJECT_SOURCE_DIR}/tests/support/NaiveRows.cpp)

set(BYTROW_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})

# Adds one CTest test per target that replays its seed corpus through the
# target's checks with an ordinary compiler (no libFuzzer needed).
function(bytrow_add_fuzz_replay_tests)
  foreach(name IN LISTS BYTROW_FUZZ_TARGETS)
    add_executable(${name}Replay ${BYTROW_FUZZ_DIR}/${name}.cpp ${BYTROW_FUZZ_DIR}/ReplayMain.cpp
      ${BYTROW_FUZZ_SOURCES_${name}})
    target_link_libraries(${name}Replay PRIVATE bytrow_conversions ${BYTROW_FUZZ_LIBRARIES_${name}})
    add_test(NAME FuzzCorpus.${name} COMMAND ${name}Replay ${BYTROW_FUZZ_DIR}/corpus/${name})
  endforeach()
endfunction()
