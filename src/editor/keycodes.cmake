target_sources(velmora_gui PRIVATE keycodes.h keycodes.cpp)
