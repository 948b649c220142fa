#pragma once
// What the main window's logic (app::MainForm) needs of the window that
// draws it: the tabs, the four editors with what their list dialogs
// remember, the output label, the captions, the progress bar and, as
// the answerer of a run someone attends, the boxes. The Qt window and the Win32 window each implement it;
// neither holds any of the window's rules itself.

#include <string>
#include <vector>

#include "app/job_driver.h"
#include "app/window/answerer.h"

namespace travesa::app {

enum class SourceTab { Legacy, Mixit, Update };
enum class Editor { LegacyFile, MixitFolder, UpdateFile, OutputFile };

class MainFormView : public Answerer {
 public:
  virtual ~MainFormView() = default;

  virtual SourceTab CurrentTab() const = 0;
  virtual void ShowTab(SourceTab tab) = 0;
  virtual void SetUpdateTabTitle(const std::string& title) = 0;

  virtual std::string EditorText(Editor editor) const = 0;
  virtual void SetEditorText(Editor editor, const std::string& text) = 0;
  virtual void FocusEditor(Editor editor) = 0;
  // The names chosen together in the legacy editor's last dialog.
  virtual std::vector<std::string> LegacySelection() const = 0;
  virtual void SetLegacySelection(const std::vector<std::string>& names) = 0;
  // The filter (from 1) last chosen in a file editor's dialog.
  virtual int FilterIndex(Editor editor) const = 0;
  virtual void SetFilterIndex(Editor editor, int index) = 0;

  virtual void SetOutputLabel(const std::string& text) = 0;
  // The window's caption: the version, or the step of a job.
  virtual void SetCaption(const std::string& caption) = 0;
  // The tabs, the output editor and both buttons, during a job.
  virtual void SetControlsEnabled(bool enabled) = 0;
  virtual void ShowProgressBar(bool visible) = 0;
  virtual void SetProgress(int percent) = 0;
  virtual void SetBusyCursor(bool busy) = 0;
  // Lets the window repaint and take input during a long step.
  virtual void ProcessMessages() = 0;

  // Runs the job once the window is up (as if "&Importar" were pressed).
  virtual void RunJobSoon() = 0;
  virtual void CloseWindow() = 0;
  // Closes the window and ends the program with exit_code (an unattended
  // run, once its job is done).
  virtual void EndRun(int /*exit_code*/) { CloseWindow(); }
  virtual bool IsMinimized() const = 0;
  virtual void Restore() = 0;
  virtual void BringToFront() = 0;
  // A job ended, after its boxes; for tests and the host.
  virtual void JobFinished(JobEnd /*end*/) {}
};

}  // namespace travesa::app
