// The terminal of users: ncursesw renders the video memory. (Body follows.)
#pragma once
