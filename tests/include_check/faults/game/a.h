// A unit of the fixture: a and b include each other.
#pragma once
