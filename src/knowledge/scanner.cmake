target_sources(velmora_core PRIVATE scanner.h scanner.cpp)
