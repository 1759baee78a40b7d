target_sources(velmora_core PRIVATE textcodec.h textcodec.cpp)
