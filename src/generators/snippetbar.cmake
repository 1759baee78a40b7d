target_sources(velmora_gui PRIVATE clicklabel.h clicklabel.cpp snippetbar.h snippetbar.cpp)
