target_sources(velmora_core PRIVATE textcodec.cpp)
