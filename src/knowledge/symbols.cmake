# The symbol index (go to definition, references, outline, renaming) and its windows.
target_sources(velmora_core PRIVATE
  daedalustokenizer.h daedalustokenizer.cpp
  nametable.h nametable.cpp
  symbolfile.h symbolfile.cpp symbolparser.cpp
  symbolindex.h symbolindex.cpp symbolbuild.cpp
  symbolrename.h symbolrename.cpp
  symbolservice.h symbolservice.cpp
  namefilter.h namefilter.cpp)
target_sources(velmora_gui PRIVATE
  symbolnavigator.h symbolnavigator.cpp
  gliederung.h gliederung.cpp
  verweisliste.h verweisliste.cpp
  gehezusymbol.h gehezusymbol.cpp
  umbenennen.h umbenennen.cpp)
