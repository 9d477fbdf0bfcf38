// Drawing the menu with ncurses, laid out to the terminal's size and in its colours, and reading its
// keys; a short key timeout lets a signal end it.
#include "platform/realtime/sound_setup_dialog.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace demo3 {
namespace {

constexpr int kEscapeKey = 27;
constexpr int kKeyPollMs = 100;

// Below this the rows and their values cannot be laid out whole; the dialog says so instead.
constexpr int kMinColumns = 40;
constexpr int kMinLines = 12;

std::string terminfo_string(const char* capability) {
  char* value = tigetstr(capability);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// Whether the terminal's type is known and can move the cursor: on one that cannot (TERM=dumb) every
// line of the screen would land on one. Asked of terminfo before curses starts, whose start does not
// give back all it took on a type it does not know.
bool terminal_can_draw() {
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) return false;
  bool moves_cursor = !terminfo_string("cup").empty();
  del_curterm(cur_term);
  return moves_cursor;
}

// Holds the terminal in curses mode for its lifetime; endwin on every way out. A terminal that cannot
// draw the dialog is refused.
class CursesScreen {
 public:
  explicit CursesScreen(TerminalGuard& terminal) : terminal_(terminal) {
    std::setlocale(LC_CTYPE, "");
    if (!terminal_can_draw()) return;
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) return;
    set_term(screen_);
    terminal_.set_leave_sequence(terminfo_string("sgr0") + terminfo_string("cnorm") +
                                 terminfo_string("rmkx") + terminfo_string("rmcup"));
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    curs_set(0);
    set_escdelay(50);
    timeout(kKeyPollMs);
  }
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;
  ~CursesScreen() {
    if (screen_ == nullptr) return;
    endwin();
    delscreen(screen_);
    terminal_.clear_leave_sequence();
  }
  bool ok() const { return screen_ != nullptr; }

 private:
  TerminalGuard& terminal_;
  SCREEN* screen_ = nullptr;
};

std::optional<MenuKey> menu_key(int key) {
  switch (key) {
    case KEY_UP:
      return MenuKey::up;
    case KEY_DOWN:
      return MenuKey::down;
    case KEY_LEFT:
      return MenuKey::left;
    case KEY_RIGHT:
      return MenuKey::right;
    case '\n':
    case '\r':
    case KEY_ENTER:
      return MenuKey::enter;
    case kEscapeKey:
      return MenuKey::escape;
    default:
      return std::nullopt;
  }
}

// The attributes of each part of the screen: white on blue with a grey panel, as the setup screens
// of the show's time looked, where the terminal has colours; plain, bold and reverse where not.
struct Look {
  attr_t screen = A_NORMAL;
  attr_t title = A_BOLD;
  attr_t panel = A_NORMAL;
  attr_t current = A_REVERSE;
  attr_t help = A_NORMAL;
};

Look choose_look() {
  Look look;
  if (!has_colors() || start_color() == ERR || COLORS < 8 || COLOR_PAIRS < 4) return look;
  init_pair(1, COLOR_WHITE, COLOR_BLUE);
  init_pair(2, COLOR_BLACK, COLOR_WHITE);
  init_pair(3, COLOR_BLACK, COLOR_CYAN);
  look.screen = COLOR_PAIR(1);
  look.title = COLOR_PAIR(1) | A_BOLD;
  look.panel = COLOR_PAIR(2);
  look.current = COLOR_PAIR(1) | A_BOLD;
  look.help = COLOR_PAIR(3);
  return look;
}

void put(int y, int x, const std::string& text, attr_t attributes) {
  attron(attributes);
  mvaddnstr(y, x < 0 ? 0 : x, text.c_str(), COLS - (x < 0 ? 0 : x));
  attroff(attributes);
}

// The columns UTF-8 text takes, a character to a column (the outputs' names may have accents).
std::size_t text_columns(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

void centre(int y, const std::string& text, attr_t attributes) {
  put(y, (COLS - static_cast<int>(text_columns(text))) / 2, text, attributes);
}

// Fits `text` into `width` columns, cut after a whole character with "..." where it is longer.
std::string fitted(const std::string& text, std::size_t width) {
  if (text_columns(text) <= width) return text;
  std::size_t keep = width > 3 ? width - 3 : 0;
  std::size_t end = 0;
  for (std::size_t kept = 0; end < text.size(); ++end) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && kept++ == keep) break;
  }
  return text.substr(0, end) + std::string(std::min<std::size_t>(width, 3), '.');
}

// A framed panel filled in `attributes`, drawn into the screen beneath it.
void draw_panel(int top, int left, int bottom, int right, attr_t attributes) {
  WINDOW* panel = derwin(stdscr, bottom - top + 1, right - left + 1, top, left);
  if (panel == nullptr) return;
  wbkgdset(panel, attributes | ' ');
  werase(panel);
  wattron(panel, attributes);
  box(panel, 0, 0);
  delwin(panel);
}

// The widest help line that fits between the frame's sides.
std::string help_line(int width) {
  for (const char* help :
       {"Up/Down: setting   Left/Right: change   Enter: start   Esc: leave",
        "Arrows: choose   Enter: start   Esc: leave", "Arrows  Enter: start  Esc: leave"}) {
    if (static_cast<int>(std::string_view(help).size()) <= width) return help;
  }
  return "Esc: leave";
}

void draw_too_small() {
  centre(LINES / 2 - 1, "Terminal too small", A_BOLD);
  centre(LINES / 2, "(" + std::to_string(kMinColumns) + "x" + std::to_string(kMinLines) + " needed)",
         A_NORMAL);
  centre(LINES / 2 + 1, "Esc: leave", A_NORMAL);
}

// The frame over the whole terminal, the title in its top line, the rows in a panel in the middle
// (a blank line between them where there is room) and the keys in its bottom line.
void draw(const SoundSetupMenu& menu, const Look& look) {
  bkgdset(look.screen | ' ');
  erase();
  if (COLS < kMinColumns || LINES < kMinLines) {
    draw_too_small();
    refresh();
    return;
  }
  attron(look.screen);
  box(stdscr, 0, 0);
  attroff(look.screen);
  centre(1, " demo3 - sound setup ", look.title);
  std::string help = help_line(COLS - 4);
  put(LINES - 2, 1, std::string(static_cast<std::size_t>(COLS - 2), ' '), look.help);
  centre(LINES - 2, help, look.help);

  const auto& rows = menu.rows();
  int count = static_cast<int>(rows.size());
  std::size_t name_width = 0;
  std::size_t value_width = 0;
  for (const MenuRow& row : rows) {
    name_width = std::max(name_width, text_columns(row.label));
    for (const std::string& value : row.values) value_width = std::max(value_width, text_columns(value) + 4);
  }
  // The panel's frame and a column of space inside it on either side, within the screen's frame.
  constexpr int kGap = 2;
  int room = COLS - 2 - 4;
  value_width = std::min<std::size_t>(value_width, static_cast<std::size_t>(room) - name_width - kGap);
  int block = static_cast<int>(name_width + kGap + value_width);
  int lines_free = LINES - 2 - 2 - 2;  // between the title and the help line, the panel's frame off
  int spacing = 2 * count - 1 <= lines_free - 2 ? 2 : 1;
  int height = spacing * (count - 1) + 1;
  int top = 2 + 1 + (lines_free - height) / 2;
  int left = (COLS - block) / 2;

  // The panel round the rows, a blank line inside its frame above and below them where they are apart.
  draw_panel(top - spacing, left - 2, top + height - 1 + spacing, left + block + 1, look.panel);

  for (int i = 0; i < count; ++i) {
    const MenuRow& row = rows[static_cast<std::size_t>(i)];
    int y = top + i * spacing;
    put(y, left, row.label, look.panel);
    std::string value = "< " + fitted(row.values[row.selected], value_width - 4) + " >";
    bool current = static_cast<std::size_t>(i) == menu.current_row();
    put(y, left + static_cast<int>(name_width) + kGap, value, current ? look.current : look.panel);
  }
  refresh();
}

}  // namespace

DialogEnd run_sound_setup_dialog(SoundSetupMenu& menu, const KeyLatch& keys, TerminalGuard& terminal,
                                 std::string& error) {
  if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) {
    error = "the sound setup dialog needs a terminal: standard input/output is not one";
    return DialogEnd::failed;
  }
  std::fflush(stdout);
  CursesScreen screen(terminal);
  if (!screen.ok()) {
    const char* type = std::getenv("TERM");
    error = std::string("the sound setup dialog cannot use the terminal type \"") + (type ? type : "") +
            "\" (it must be known and able to move the cursor)";
    return DialogEnd::failed;
  }
  Look look = choose_look();
  draw(menu, look);
  while (!keys.is_set()) {
    int key = getch();
    if (key == ERR) continue;
    if (key == KEY_RESIZE) {
      draw(menu, look);
      continue;
    }
    auto menu_action = menu_key(key);
    if (!menu_action) continue;
    // What cannot be seen cannot be chosen: a terminal too small takes only Esc.
    bool too_small = COLS < kMinColumns || LINES < kMinLines;
    if (too_small && *menu_action != MenuKey::escape) continue;
    MenuState state = menu.handle(*menu_action);
    if (state == MenuState::accepted) return DialogEnd::accepted;
    if (state == MenuState::left) return DialogEnd::left;
    draw(menu, look);
  }
  return DialogEnd::left;
}

}  // namespace demo3
