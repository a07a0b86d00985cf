// The question-and-answer dialogue: the terminal, then for up to three plots
// the catalogue, the kind and its questions, the area, the time span and
// where the plot goes. Ends with "plotno = %d".
#pragma once

#include "answers.h"
#include "params.h"

void run_dialogue(answers& a, run_state& run);
