/* Answers questions about an INI file with the Windows private-profile calls,
 * so tests can hold our own reader and writer against what Windows programs
 * see. Built with mingw-w64 and run under Wine.
 *
 * One command a line on standard input, one answer on standard output, fields
 * separated by tabs:
 *   file PATH            read PATH (a Unix path) from now on  -> ok
 *   str SECTION KEY      GetPrivateProfileStringA  -> absent | value VALUE
 *   int SECTION KEY DEF  GetPrivateProfileIntA     -> the UINT in decimal
 *   section SECTION      GetPrivateProfileSectionA -> lines N, then N lines
 *                        "line TEXT"
 *   dump                 every section, key and value -> entries N, then N
 *                        lines "entry SECTION KEY absent" or
 *                        "entry SECTION KEY value VALUE"
 *   quit                 exit (so does the end of the input)
 * Arguments come escaped (\\, \t, \n, \r, \xHH); answers escape every byte
 * outside 0x20..0x7E as \xHH and the backslash as \\. A command that cannot
 * be understood is answered "error MESSAGE". */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

enum { kMaxFields = 4 };

/* The default value that tells "no such key" apart from any value a text
 * file is likely to hold. The call strips trailing blanks from a default, so
 * it ends in none. */
static const char kAbsent[] = "\001\002absent";

static char value_buffer[65536];
static char list_buffer[1 << 20];
static char key_buffer[1 << 20];
static char windows_path[MAX_PATH * 4];

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/* Unescapes `text` in place. Returns 0 when it holds a bad escape or a NUL,
 * which the profile calls could not take. */
static int Unescape(char* text) {
  char* out = text;
  for (const char* in = text; *in != '\0'; ++in) {
    if (*in != '\\') {
      *out++ = *in;
      continue;
    }
    ++in;
    if (*in == '\\') {
      *out++ = '\\';
    } else if (*in == 't') {
      *out++ = '\t';
    } else if (*in == 'n') {
      *out++ = '\n';
    } else if (*in == 'r') {
      *out++ = '\r';
    } else if (*in == 'x' && HexDigit(in[1]) >= 0 && HexDigit(in[2]) >= 0) {
      const int byte = HexDigit(in[1]) * 16 + HexDigit(in[2]);
      if (byte == 0) return 0;
      *out++ = (char)byte;
      in += 2;
    } else {
      return 0;
    }
  }
  *out = '\0';
  return 1;
}

static void PutEscaped(const char* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    const unsigned char byte = (unsigned char)bytes[i];
    if (byte == '\\') {
      fputs("\\\\", stdout);
    } else if (byte < 0x20 || byte > 0x7E) {
      printf("\\x%02X", byte);
    } else {
      putchar(byte);
    }
  }
}

/* Reads one line without its '\n' into a buffer that grows as needed.
 * Returns NULL at the end of the input. */
static char* ReadLine(void) {
  static char* line = NULL;
  static size_t capacity = 0;
  size_t length = 0;
  int c;
  while ((c = getchar()) != EOF && c != '\n') {
    if (length + 1 >= capacity) {
      capacity = capacity ? capacity * 2 : 4096;
      line = realloc(line, capacity);
      if (line == NULL) {
        fputs("profile_peer: out of memory\n", stderr);
        exit(1);
      }
    }
    line[length++] = (char)c;
  }
  if (c == EOF && length == 0) return NULL;
  if (line == NULL) {
    line = malloc(1);
    if (line == NULL) exit(1);
  }
  line[length] = '\0';
  return line;
}

/* Splits `line` at tabs. Returns the number of fields, or -1 when there are
 * more than kMaxFields. */
static int Split(char* line, char* fields[kMaxFields]) {
  int count = 0;
  for (char* field = line;;) {
    if (count == kMaxFields) return -1;
    fields[count++] = field;
    char* tab = strchr(field, '\t');
    if (tab == NULL) return count;
    *tab = '\0';
    field = tab + 1;
  }
}

static void SetFile(const char* unix_path) {
  /* Wine's Z: drive is the Unix root. */
  const int length =
      snprintf(windows_path, sizeof windows_path, "Z:%s", unix_path);
  if (length < 0 || (size_t)length >= sizeof windows_path) {
    windows_path[0] = '\0';
    puts("error\tthe path is too long");
    return;
  }
  for (char* p = windows_path; *p != '\0'; ++p) {
    if (*p == '/') *p = '\\';
  }
  puts("ok");
}

/* GetPrivateProfileStringA's answer for one key; NULL when the key is absent.
 * `length` receives the length the call returned: values may hold bytes that
 * strlen would misjudge. */
static const char* GetString(const char* section, const char* key,
                             DWORD* length) {
  *length = GetPrivateProfileStringA(section, key, kAbsent, value_buffer,
                                     sizeof value_buffer, windows_path);
  if (*length == sizeof kAbsent - 1 &&
      memcmp(value_buffer, kAbsent, sizeof kAbsent - 1) == 0) {
    return NULL;
  }
  return value_buffer;
}

static void PutStringAnswer(const char* value, DWORD length) {
  if (value == NULL) {
    fputs("absent", stdout);
  } else {
    fputs("value\t", stdout);
    PutEscaped(value, length);
  }
}

static void AnswerString(const char* section, const char* key) {
  DWORD length;
  const char* value = GetString(section, key, &length);
  PutStringAnswer(value, length);
  putchar('\n');
}

static void AnswerInt(const char* section, const char* key,
                      const char* default_text) {
  char* end;
  const long default_value = strtol(default_text, &end, 10);
  if (*default_text == '\0' || *end != '\0') {
    puts("error\tthe default is not a decimal number");
    return;
  }
  printf("%u\n",
         GetPrivateProfileIntA(section, key, (INT)default_value, windows_path));
}

/* Counts the NUL-terminated entries among the first `length` bytes. */
static int CountEntries(const char* list, DWORD length) {
  int count = 0;
  for (const char* p = list; p < list + length; p += strlen(p) + 1) ++count;
  return count;
}

static void AnswerSection(const char* section) {
  const DWORD length = GetPrivateProfileSectionA(
      section, list_buffer, sizeof list_buffer, windows_path);
  printf("lines\t%d\n", CountEntries(list_buffer, length));
  for (const char* p = list_buffer; p < list_buffer + length;
       p += strlen(p) + 1) {
    fputs("line\t", stdout);
    PutEscaped(p, strlen(p));
    putchar('\n');
  }
}

/* Lists every key under every section name, the way a program that walks the
 * file through the profile calls alone would see it. The listings are walked
 * twice, since the count goes before the lines. */
static void AnswerDump(void) {
  const DWORD names_length = GetPrivateProfileSectionNamesA(
      list_buffer, sizeof list_buffer, windows_path);
  int count = 0;
  for (const char* section = list_buffer; section < list_buffer + names_length;
       section += strlen(section) + 1) {
    const DWORD keys_length = GetPrivateProfileStringA(
        section, NULL, "", key_buffer, sizeof key_buffer, windows_path);
    count += CountEntries(key_buffer, keys_length);
  }
  printf("entries\t%d\n", count);
  for (const char* section = list_buffer; section < list_buffer + names_length;
       section += strlen(section) + 1) {
    const DWORD keys_length = GetPrivateProfileStringA(
        section, NULL, "", key_buffer, sizeof key_buffer, windows_path);
    for (const char* key = key_buffer; key < key_buffer + keys_length;
         key += strlen(key) + 1) {
      DWORD length;
      const char* value = GetString(section, key, &length);
      fputs("entry\t", stdout);
      PutEscaped(section, strlen(section));
      putchar('\t');
      PutEscaped(key, strlen(key));
      putchar('\t');
      PutStringAnswer(value, length);
      putchar('\n');
    }
  }
}

/* Runs one command line; returns 0 when it asks to quit. */
static int Run(char* line) {
  char* fields[kMaxFields];
  const int count = Split(line, fields);
  const char* command = count > 0 ? fields[0] : "";
  for (int i = 1; i < count; ++i) {
    if (!Unescape(fields[i])) {
      puts("error\tbad escape or NUL in an argument");
      return 1;
    }
  }
  if (strcmp(command, "quit") == 0 && count == 1) return 0;
  if (strcmp(command, "file") == 0 && count == 2) {
    SetFile(fields[1]);
  } else if (strcmp(command, "str") == 0 && count == 3) {
    AnswerString(fields[1], fields[2]);
  } else if (strcmp(command, "int") == 0 && count == 4) {
    AnswerInt(fields[1], fields[2], fields[3]);
  } else if (strcmp(command, "section") == 0 && count == 2) {
    AnswerSection(fields[1]);
  } else if (strcmp(command, "dump") == 0 && count == 1) {
    AnswerDump();
  } else {
    puts("error\tunknown command or wrong number of fields");
  }
  return 1;
}

int main(void) {
  /* Text mode would turn "\r\n" into "\n" both ways and drop CR bytes. */
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  char* line;
  while ((line = ReadLine()) != NULL) {
    if (!Run(line)) break;
    fflush(stdout);
  }
  return 0;
}
