target_sources(velmora_core PRIVATE
  modini.h modini.cpp
  filecompare.h filecompare.cpp
  filesearch.h filesearch.cpp)
target_sources(velmora_core PRIVATE scripttree.h scripttree.cpp)
target_sources(velmora_core PRIVATE fileio.h fileio.cpp)
