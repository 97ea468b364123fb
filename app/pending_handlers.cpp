// Handlers whose subsystems have not been written yet. Each stays empty here
// until its piece moves it into the file named beside it.
#include "app/form.h"

