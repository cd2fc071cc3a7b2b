// The letters of a line as the printer is to print them. The LaserJet job selects Roman-8, so
// a code page 437 letter above 127 is sent as its Roman-8 code, or as its nearest ASCII form
// where Roman-8 has none (Greek, the maths signs); ASCII goes as it is. A letter that came
// from a name's field is text whatever its code: only its control codes (0-31), which a
// printer would obey, become blanks.
#pragma once

namespace prtline {

// A letter 128-255 (or any code) of the form's own text in the LaserJet job's symbol set.
char roman8Letter(unsigned char code);
// A letter from a name's field in the LaserJet job.
char nameLetterLaser(unsigned char code);
// A letter from a name's field in the Other and Translate modes: the code page 437 byte.
char nameLetterPlain(unsigned char code);

}  // namespace prtline
