target_sources(velmora_core PRIVATE storedump.h storedump.cpp)
