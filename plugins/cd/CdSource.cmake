# cdplay: the audio CD source. The reader, the player and the track listing are a
# library of their own, so the tests drive them on a fake bus and the music panel
# can list the discs' tracks.
set(dir ${CMAKE_CURRENT_LIST_DIR})
add_library(CdSource STATIC
  ${dir}/CdAudioReader.cpp
  ${dir}/CdCommands.cpp
  ${dir}/CdTableOfContents.cpp
  ${dir}/CdTrackList.cpp
  ${dir}/TalCdaOut.cpp)
target_include_directories(CdSource PUBLIC ${dir})
target_link_libraries(CdSource PUBLIC PluginCommon)
set_target_properties(CdSource PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

tintonia_add_plugin(NAME cdplay SOURCES ${dir}/CdPlugIn.cpp LIBS CdSource)

# The table-of-contents and sense-data parsers, compiled into the fuzzer itself so
# that they carry its coverage instrumentation.
tintonia_add_fuzzer(NAME CdParseFuzzer
  SOURCES ${dir}/CdParseFuzzer.cpp ${dir}/CdTableOfContents.cpp ${PROJECT_SOURCE_DIR}/platform/core/SenseData.cpp
    ${PROJECT_SOURCE_DIR}/platform/core/CdDriveScan.cpp
  LIBS PlatformCore)
if(TARGET CdParseFuzzer)
  target_include_directories(CdParseFuzzer PRIVATE ${dir})
endif()

