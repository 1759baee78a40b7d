target_sources(velmora_core PRIVATE keywordstore.h keywordstore.cpp)
