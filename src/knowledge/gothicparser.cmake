target_sources(velmora_gui PRIVATE gothicparser.h gothicparser.cpp)
