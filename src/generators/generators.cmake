target_sources(velmora_core PRIVATE
  templatetext.h templatetext.cpp
  snippets.h snippets.cpp
  standarddialogs.h pickpocketdialog.cpp tradedialog.cpp gateguarddialog.cpp debtcollectordialog.cpp)
