target_sources(velmora_gui PRIVATE scripteditor.cpp)
