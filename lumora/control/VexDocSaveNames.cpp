// CVexDoc: automatic and time-lapse save names, the save and thumbnail folders.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "VexCommandLineInfo.h"
#include "PathParts.h"
#include "ShootModes.h"
#include "VexCreateFileName.h"
#include "VexDoc.h"
#include "VexPathlistControl.h"
#include "pipeline/input/VexFileInput.h"
#include "controls/SECFileSystem.h"

namespace {

constexpr UINT kStatusBarId = 59393;

// Format code, quality (0 keeps the stored one) and extension of each FileFormat.
struct SaveKind {
  LONG format;
  LONG quality;
  LPCSTR extension;
};
SaveKind KindOfFileFormat(DWORD fileFormat) {
  switch (fileFormat) {
    case 0: return {98, 2, ".jpg"};
    case 1: return {98, 10, ".jpg"};
    case 2: return {98, 35, ".jpg"};
    case 3: return {6, 0, ".bmp"};
    case 4: return {3, 0, ".tif"};
    default: return {98, 0, ".jpg"};
  }
}

bool EndsInSeparator(const CString& path) {
  const int n = path.GetLength();
  return n > 0 && (path[n - 1] == '\\' || path[n - 1] == '/');
}

// The first of base, base_2, base_3 ... that names no file with this extension, so that
// an automatic name never replaces a picture already on disk.
CString FreeName(const CString& base, LPCSTR extension) {
  CString candidate = base;
  for (int n = 2; CVexDoc::FileExists(candidate + extension); ++n) candidate.Format("%s_%d", (LPCSTR)base, n);
  return candidate;
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(LPCSTR text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

// The names in the folder of `name` that begin as its file part up to `counterAt` does, in
// upper case (the file finder compares letters so) and sorted; none when a counter lies in the
// folder part, or the name holds a wildcard of its own: the finder is then asked number by
// number.
std::optional<std::vector<std::string>> NamesStartingAsTheCounter(const CString& name, int counterAt) {
  const int cut = std::max(name.Left(counterAt).ReverseFind('\\'), name.Left(counterAt).ReverseFind('/'));
  if (cut < 0 || name.Mid(counterAt).FindOneOf("\\/") >= 0 || name.FindOneOf("*?") >= 0) return std::nullopt;
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA(name.Left(counterAt) + "*", &found);
  if (h != INVALID_HANDLE_VALUE) {
    do names.push_back(UpperAscii(found.cFileName));
    while (FindNextFileA(h, &found));
    FindClose(h);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The file part of `path`, in upper case as the names listed are.
std::string UpperFilePart(const CString& path) {
  const int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  return UpperAscii(path.Mid(cut + 1));
}

// Whether a name of the sorted `names` begins with `start` (upper case).
bool AnyStartsWith(const std::vector<std::string>& names, const std::string& start) {
  const auto at = std::lower_bound(names.begin(), names.end(), start);
  return at != names.end() && at->compare(0, start.size(), start) == 0;
}

}  // namespace

// Folder, prefix and body joined the way the save folder is prepared, so that a picture
// lands in the folder whose "s" sub-folder holds its thumbnail.
CString CVexDoc::JoinSaveTemplate(const CString& folder, const CString& prefix, const CString& body) {
  CString name = folder;
  if (!EndsInSeparator(name)) name += '\\';
  return name + prefix + body;
}

CString CVexDoc::JoinSaveTemplate() const { return JoinSaveTemplate(m_szSaveFolder, m_szSavePrefix, m_szSaveBody); }

CString CVexDoc::SettingFileName() const {
  return m_strSettingFile.IsEmpty() ? CString() : SplitPath(m_strSettingFile).base;
}

LPCSTR CVexDoc::ApplyFileFormat() {
  const SaveKind kind = KindOfFileFormat(m_nFileFormat);
  m_nSaveFormat = kind.format;
  if (kind.quality != 0) m_nSaveQuality = kind.quality;
  return kind.extension;
}

// The tokens of a save's name: the time, the setting file's name for $VEX (none without a
// setting file) and the resolution for $C; with `counter` -1 the counter tokens stay.
void CVexDoc::ExpandSaveName(CString& name, LONG counter) const {
  CVexCreateFileName().Expand(name, counter, SettingFileName());
  name.Replace("$C", GetResolutionLabel());
}

CString CVexDoc::AutoSaveBaseName(const CString& saveTemplate, LPCSTR extension) const {
  CVexCreateFileName namer;
  CString name = saveTemplate;
  ExpandSaveName(name, -1);
  if (name.Find("$#") < 0) return FreeName(name, extension);

  // Continue after the highest number present; the match is by prefix, so any extension
  // (and any longer name) counts. The folder is listed once for the names the numbers can
  // begin: asking the finder for each of the thousand numbers read a folder of 3000 pictures
  // a thousand times, a second on each save and each look at the Save page.
  const auto listed = NamesStartingAsTheCounter(name, name.Find("$#"));
  // Whether a file's name begins so, and whether a file is there: among the names listed, or
  // asked of the finder.
  auto anyBegins = [&](const CString& prefix) {
    return listed ? AnyStartsWith(*listed, UpperFilePart(prefix)) : PathExists(prefix + '*') != 0;
  };
  auto exists = [&](const CString& path) {
    return listed ? std::binary_search(listed->begin(), listed->end(), UpperFilePart(path)) : FileExists(path) != 0;
  };
  LONG number = 1;
  for (LONG n = 1000; n >= 1; --n) {
    CString pattern = name;
    namer.Expand(pattern, n, CString());
    if (anyBegins(pattern)) {
      number = n + 1;
      break;
    }
  }
  CString numbered;
  for (;; ++number) {  // past 1000 the search above no longer sees every number
    numbered = name;
    namer.Expand(numbered, number, CString());
    if (!exists(numbered + extension)) break;
  }
  return numbered;
}

CString CVexDoc::MakeAutoSaveName() {
  LPCSTR extension = ApplyFileFormat();
  m_strSaveBaseName = AutoSaveBaseName(JoinSaveTemplate(), extension);
  m_strNextSavePath = m_strSaveBaseName + extension;
  m_nSaveNameKind = kAutomaticName;
  return m_strNextSavePath;
}

BOOL CVexDoc::AutoSaveNameFits(const CString& folder, const CString& prefix, const CString& body) const {
  LPCSTR extension = KindOfFileFormat(m_nFileFormat).extension;
  return SaveNameFits(AutoSaveBaseName(JoinSaveTemplate(folder, prefix, body), extension) + extension);
}

CString CVexDoc::TimeLapseBaseName() const {
  CString name;
  name.Format("%s!$YY$MM$DD$HH$mm$ss", (LPCSTR)m_strSaveBaseName);
  ExpandSaveName(name, 0);
  return name;
}

CString CVexDoc::MakeTimeLapseName() {
  LPCSTR extension = ApplyFileFormat();
  // Two shots within one second would share a name.
  m_strNextSavePath = FreeName(TimeLapseBaseName(), extension) + extension;
  m_nSaveNameKind = kTimeLapseName;
  return m_strNextSavePath;
}

CString CVexDoc::TakeNextFreeSaveName() {
  if (m_nSaveNameKind == kChosenName) return CString();
  // The folder now holds the other program's picture, so the name made again is the next
  // free one. A File > Save of the automatic name keeps the quality asked for then.
  const int format = m_nSaveFormat, quality = m_nSaveQuality;
  const CString next = m_nSaveNameKind == kAutomaticName ? MakeAutoSaveName() : MakeTimeLapseName();
  m_nSaveFormat = format;
  m_nSaveQuality = quality;
  return next;
}

BOOL CVexDoc::SaveNameFits(const CString& name, int room) {
  // The thumbnail, "s\" and the type letter longer than the picture, is the longest path a
  // save makes; the strip reads nothing longer than the file input takes.
  const CString thumbnail = SplitPath(name).folder + "s\\" + CVexPathlistControl::ThumbnailNameOf(name);
  return thumbnail.GetLength() + room <= CVexFileInput::kLongestName && name.GetLength() + room <= CVexFileInput::kLongestName;
}

BOOL CVexDoc::TimeLapseNameFits() const {
  // Two shots in one second, of this program or another saving into the folder, take the
  // name with "_2", "_3" ... (FreeName): room for a suffix of up to three characters.
  return SaveNameFits(TimeLapseBaseName() + KindOfFileFormat(m_nFileFormat).extension, kClashSuffixRoom);
}

void CVexDoc::PrepareSaveFolder() {
  CString folder = JoinSaveTemplate();
  CVexCreateFileName().Expand(folder, -1, SettingFileName());
  m_strSaveFolderPath = SECFileSystem().GetPath(folder);
  m_strThumbnailFolder = m_strSaveFolderPath;
  if (!EndsInSeparator(m_strThumbnailFolder)) m_strThumbnailFolder += '\\';
  m_strThumbnailFolder += "s\\";
}

void CVexDoc::SetSavePath(const CString& path, LONG format, LONG bits, LONG quality) {
  // The automatic name handed on to a file that is still missing stays automatic: the
  // operator confirmed no overwrite. Any other name is the operator's, and so is one that
  // cannot be looked at, which was asked about as a file that is there.
  if (path.CompareNoCase(m_strNextSavePath) != 0 || FileExists(path) || !PathGone(path)) m_nSaveNameKind = kChosenName;
  m_strNextSavePath = path;
  m_nSaveFormat = format;
  m_nSaveBits = bits;
  m_nSaveQuality = quality;
}

int CVexDoc::FileExists(const CString& path) { return PathExists(path); }

int CVexDoc::GetFormatFromExtension(const CString& path) {
  CString e = SplitPath(path).extension;
  e.MakeLower();
  if (e == ".jpg" || e == ".jpeg") return 0;
  if (e == ".bmp") return 1;
  if (e == ".tif" || e == ".tiff") return 2;
  return -1;
}

CString CVexDoc::GetProgramFolder() { return CVexCommandLineInfo::GetProgramFolder(); }

void CVexDoc::SetStatusText(LPCSTR text) {
  CWnd* main = AfxGetMainWnd();
  if (main && main->m_hWnd) ::SetDlgItemTextA(main->m_hWnd, kStatusBarId, text);
}

LONG CVexDoc::GetImageByteSize() const {
  const LONG row = m_nFineMode == 1 ? static_cast<LONG>(m_nFinePhotoMode) : static_cast<LONG>(m_nQuickPhotoMode);
  return shootmodes::AreaPixels(row) * 3;
}
