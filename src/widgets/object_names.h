#pragma once

#include <QLatin1StringView>

// The object names of every window and panel, one home for the widgets that take them and the
// tests that find widgets by them. The forms' own names (Form1, Image7, Label8, ...) are the
// program's long-standing names and stay exactly as they are, so they are grouped by the form
// that numbers them: each form counts its controls from 1, and the secondary form's panels
// are laid onto the main window, which is why Panel3, RichView1, RichView2 and ScrollBar1 occur
// on both (and the option labels share numbers with the mode labels). A widget is found from the
// panel that holds it. The panels added since carry names that say what they name.
namespace ObjectNames {

using Name = QLatin1StringView;

// The main form: the window, its side toolbar and the practice panel with what it holds.
namespace MainForm {
inline constexpr Name window{"Form1"};

inline constexpr Name titlePicture{"Image2"};
inline constexpr Name closePicture{"Image3"};
inline constexpr Name fontLargerPicture{"Image4"};
inline constexpr Name fontSmallerPicture{"Image5"};
inline constexpr Name collectionPicture{"Image6"};
inline constexpr Name addTextPicture{"Image7"};
inline constexpr Name editTextPicture{"Image8"};
inline constexpr Name helpPicture{"Image9"};
inline constexpr Name quickRevealPicture{"Image10"};
inline constexpr Name optionsPicture{"Image11"};
inline constexpr Name bottomBarPicture{"Image12"};
inline constexpr Name resizeGripPicture{"Image13"};

inline constexpr Name practicePanel{"Panel1"};
inline constexpr Name titleStrip{"UPanel1"};
inline constexpr Name exportPicture{"Image14"};
inline constexpr Name wordCounter{"Label8"};
inline constexpr Name practiceView{"RichView1"};
inline constexpr Name lineNumberColumn{"RichView2"};
inline constexpr Name scrollBar{"ScrollBar1"};
inline constexpr Name revealBubble{"BoxPanel1"};

inline constexpr Name bottomBar{"Panel3"};
inline constexpr Name showAllLabel{"Label7"};
inline constexpr Name firstLetterLabel{"Label1"};
inline constexpr Name firstLetterBlanksLabel{"Label2"};
inline constexpr Name blanksLabel{"Label9"};
inline constexpr Name coverTextLabel{"Label3"};
inline constexpr Name beginningsLabel{"Label6"};
inline constexpr Name scrambleWordsLabel{"Label4"};
inline constexpr Name scrambleInsideLabel{"Label5"};
inline constexpr Name spreadEvenlyLabel{"Label10"};
inline constexpr Name amountTrackBar{"TrackBar1"};
inline constexpr Name weakWordsLabel{"weakWordsLabel"};
} // namespace MainForm

// The secondary form, never shown itself: its panels are laid onto the main window in turn.
namespace SecondaryForm {

// The editor is the form's Panel1, named for its form beside the practice panel's Panel1.
namespace Editor {
inline constexpr Name panel{"Form2Panel1"};
inline constexpr Name buttonBar{"Panel5"};
inline constexpr Name acceptButton{"FlatButton1"};
inline constexpr Name cancelButton{"FlatButton2"};
inline constexpr Name titleCaption{"Label1"};
inline constexpr Name textCaption{"Label2"};
inline constexpr Name titleField{"UEdit1"};
inline constexpr Name textBox{"Panel3"};
inline constexpr Name textArea{"RichView1"};
inline constexpr Name scrollBar{"ScrollBar1"};
} // namespace Editor

namespace Collection {
inline constexpr Name panel{"Panel6"};
inline constexpr Name list{"UListBox1"};
inline constexpr Name bottomStrip{"Panel7"};
inline constexpr Name helpLines{"Memo1"};
inline constexpr Name closeButton{"FlatButton5"};
inline constexpr Name deleteButton{"FlatButton4"};
inline constexpr Name saveAsFilesButton{"saveAsFilesButton"};
} // namespace Collection

namespace Options {
inline constexpr Name panel{"Panel2"};
inline constexpr Name whiteSwatch{"BoxPanel1"};
inline constexpr Name sepiaSwatch{"BoxPanel2"};
inline constexpr Name graySwatch{"BoxPanel3"};
inline constexpr Name blackSwatch{"BoxPanel4"};
inline constexpr Name text1Swatch{"BoxPanel5"};
inline constexpr Name text2Swatch{"BoxPanel6"};
inline constexpr Name lineNumbersLabel{"Label3"};
inline constexpr Name boldLabel{"Label4"};
inline constexpr Name italicLabel{"Label5"};
inline constexpr Name revealOnClickLabel{"Label6"};
inline constexpr Name revealWholeLineLabel{"Label7"};
inline constexpr Name showHintsLabel{"Label8"};
inline constexpr Name closeButton{"FlatButton3"};
} // namespace Options

namespace Help {
inline constexpr Name panel{"Panel8"};
inline constexpr Name buttonBar{"Panel9"};
inline constexpr Name closeButton{"FlatButton6"};
inline constexpr Name aboutButton{"FlatButton7"};
inline constexpr Name view{"RichView2"};
inline constexpr Name scrollBar{"ScrollBar2"};
} // namespace Help

inline constexpr Name hintBubble{"Panel4"};

} // namespace SecondaryForm

namespace MessageForm {
inline constexpr Name window{"Form3"};
inline constexpr Name message{"ULabel1"};
inline constexpr Name firstButton{"FlatButton1"};
inline constexpr Name secondButton{"FlatButton2"};
} // namespace MessageForm

namespace AboutForm {
inline constexpr Name window{"Form4"};
inline constexpr Name logo{"Image1"};
inline constexpr Name nameLabel{"Label1"};
inline constexpr Name linkLabel{"Label2"};
inline constexpr Name closeButton{"FlatButton1"};
} // namespace AboutForm

namespace Recite {
inline constexpr Name panel{"RecitePanel"};
inline constexpr Name checkButton{"CheckButton"};
inline constexpr Name closeButton{"CloseButton"};
inline constexpr Name aloudButton{"AloudButton"};
inline constexpr Name recordingButton{"RecordingButton"};
inline constexpr Name freeTypingLabel{"FreeTypingLabel"};
inline constexpr Name firstLettersLabel{"FirstLettersLabel"};
inline constexpr Name gistLabel{"GistLabel"};
inline constexpr Name exactLabel{"ExactLabel"};
inline constexpr Name strictLabel{"StrictLabel"};
inline constexpr Name instructionLabel{"InstructionLabel"};
inline constexpr Name fromLineBox{"FromLineBox"};
inline constexpr Name toLineBox{"ToLineBox"};
inline constexpr Name textArea{"ReciteTextArea"};

inline constexpr Name resultView{"RecitationResultView"};
inline constexpr Name retryMissesButton{"RetryMissesButton"};
inline constexpr Name reciteAgainButton{"ReciteAgainButton"};
inline constexpr Name closeResultButton{"CloseResultButton"};
inline constexpr Name resultSummary{"ResultSummary"};

inline constexpr Name aloudStrip{"aloudStrip"};
inline constexpr Name aloudStatus{"aloudStatus"};
inline constexpr Name aloudHeard{"aloudHeard"};
inline constexpr Name aloudStop{"aloudStop"};
} // namespace Recite

namespace Progress {
inline constexpr Name panel{"progressPanel"};
inline constexpr Name forgetHistoryButton{"forgetHistoryButton"};
inline constexpr Name closeButton{"closeProgressButton"};
inline constexpr Name selfGradePrompt{"selfGradePrompt"};
inline constexpr Name optionsSection{"progressOptions"};
inline constexpr Name weakWordsFirst{"weakWordsFirst"};
inline constexpr Name raiseAmount{"raiseAmount"};
} // namespace Progress

namespace Speech {
inline constexpr Name rehearsalStrip{"rehearsalStrip"};
inline constexpr Name rehearsalRole{"rehearsalRole"};
inline constexpr Name rehearsalChunk{"rehearsalChunk"};
inline constexpr Name rehearsalBackwards{"rehearsalBackwards"};
inline constexpr Name rehearsalFromTop{"rehearsalFromTop"};
inline constexpr Name rehearsalReadCue{"rehearsalReadCue"};
inline constexpr Name rehearsalStatus{"rehearsalStatus"};
inline constexpr Name optionsSection{"speechOptions"};
inline constexpr Name language{"speechLanguage"};
inline constexpr Name voice{"speechVoice"};
inline constexpr Name rate{"speechRate"};
} // namespace Speech

} // namespace ObjectNames
