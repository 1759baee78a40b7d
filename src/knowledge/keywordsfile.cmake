target_sources(velmora_core PRIVATE keywordsfile.h keywordsfile.cpp)
