// A header of the library without a source of its own.
#pragma once
