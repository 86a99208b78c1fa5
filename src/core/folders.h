#pragma once
// The places of the program's folder layout, folder choice, silent copy and
// delete, and the shell. Every folder result ends with "/".
#include <string>

namespace ui {
class Form;
}

class FolderServices {
public:
  // ZARNO_HOME when it is set, else the folder of the running program.
  std::string GetProgramFolder() const;
  std::string GetPathFile() const;
  // Empty when the folder does not exist.
  std::string GetInfoFolder() const;
  std::string GetListBoxFolder() const;
  std::string GetProgramSubfolder() const;
  std::string GetProjectFolder() const;
  std::string GetProcessesFolder() const;
  std::string GetProcessesEnFolder() const;
  std::string GetProcessesRuFolder() const;
  std::string GetSettingsFile() const;

  // The tool library, or empty when "ListBox/Tool.txt" does not exist.
  std::string ToolFile;
  void LocateToolFile();

  // The folder the user chose, ending with "/", or empty on cancel. The dialog
  // starts in StartFolder when it exists, else in the project folder.
  std::string ChooseFolder(const std::string& StartFolder);
  // Copies the folder Source to Dest without questions. When Dest exists, the
  // copy gets the name Dest + " (2)", " (3)", … True only when the whole copy
  // was made; false for an empty path or a missing source.
  bool CopyFolder(const std::string& Source, const std::string& Dest);
  // Deletes exactly the one path given, silently and for good: a file, a
  // folder with its contents, or the files matching a pattern with * and ? in
  // the last component. False for an empty path or when nothing was deleted.
  bool DeleteFiles(const std::string& Path);
  // Opens an existing folder in the desktop's file manager; nothing otherwise.
  bool OpenFolderInShell(const std::string& Folder);
  void SetCursorToFormPoint(ui::Form& Form, int X, int Y);

private:
  // The program folder + name, or empty when the program's own file is gone.
  std::string Place(const char* name) const;
};
