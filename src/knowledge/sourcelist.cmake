target_sources(velmora_core PRIVATE sourcelist.h sourcelist.cpp)
