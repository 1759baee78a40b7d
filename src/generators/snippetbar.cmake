target_sources(velmora_gui PRIVATE snippetbar.h snippetbar.cpp)
