#pragma once
// The places of the program's folder layout, folder choice, silent copy and
// delete, and the shell. Every folder result ends with "/".
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Form;
}

// One default of the program folder: a folder (its path ends with "/") or a
// file with its bytes; the path is relative to the program folder.
struct HomeDefault {
  std::string_view Path;
  std::string_view Bytes;
};

// The defaults that the program ships (resources/home, compiled in), each
// folder before what it holds. Folders the program makes on demand, such as
// the translated process folders, are none of them.
std::span<const HomeDefault> HomeDefaults();

// Completes a program folder: creates it when it does not exist, then every
// missing default in it. An existing file or folder is never replaced or
// changed. The result is the first path that could not be created or
// written (the folder itself when it is no writable folder), or empty.
std::string CompleteFolder(const std::string& folder, std::span<const HomeDefault> defaults);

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

  // Completes the program folder from HomeDefaults() (see CompleteFolder).
  std::string CompleteProgramFolder() const;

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
  // Appends to List the full names of the files in Folder and its plain
  // subfolders (not hidden, no symbolic links) whose extension equals
  // Extension in any letter case ("txt"; an empty Extension takes every file
  // that has one), in name order; a file without an extension is never
  // listed. A folder name of 2 characters or fewer gives false at once.
  // True when List holds a name afterwards.
  static bool FindFilesRecursive(const std::string& Folder, const std::string& Extension,
                                 std::vector<std::string>& List);
  // The same walk, stoppable: after every Batch entries (files and folders
  // alike) AfterBatch runs, and when it returns false the walk ends there.
  // False when it was stopped or found nothing.
  static bool FindFilesRecursive(const std::string& Folder, const std::string& Extension,
                                 std::vector<std::string>& List, int Batch,
                                 const std::function<bool()>& AfterBatch);
  // Opens an existing folder in the desktop's file manager; nothing otherwise.
  bool OpenFolderInShell(const std::string& Folder);
  void SetCursorToFormPoint(ui::Form& Form, int X, int Y);

private:
  // The program folder + name, or empty when the program's own file is gone.
  std::string Place(const char* name) const;
};
