target_sources(velmora_core PRIVATE scandriver.h scandriver.cpp)
