# The fuzz targets: each NAME has NAME.cpp (defining LLVMFuzzerTestOneInput)
# and a seed corpus in corpus/NAME/. fuzz/run.sh runs every target that has a
# corpus directory.
set(BYTROW_FUZZ_TARGETS
  FileLinesFuzzer
  SourceTextFuzzer
  LiteralRowsFuzzer
  ByteImageFuzzer
  # Place for the memo line view's splitting of a text into displayed lines
  # (the part that needs no window): add its target name here, its source as
  # fuzz/<Name>.cpp, and its seeds in fuzz/corpus/<Name>/. If it needs more
  # than bytrow_conversions, set BYTROW_FUZZ_LIBRARIES_<Name> to what it links.
)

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
