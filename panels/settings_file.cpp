// Loading, saving and resetting the settings lines.
#include "panels/settings_file.h"

#include "app/form.h"

void TForm1::LoadSettings() {
  if (IniMemo.loadFromFile(kSettingsFile) ==
      ui::SettingsLines::LoadResult::Loaded) {
    return;
  }
  for (const char* line : kFallbackLines) IniMemo.append(line);
}
