target_sources(velmora_gui PRIVATE
  sucheindateien.h sucheindateien.cpp)
target_sources(velmora_gui PRIVATE dateivergleich.h dateivergleich.cpp)
target_sources(velmora_gui PRIVATE toolsshared.h toolsshared.cpp srcerstellen.h srcerstellen.cpp)
target_sources(velmora_gui PRIVATE riesenscript.h riesenscript.cpp)
